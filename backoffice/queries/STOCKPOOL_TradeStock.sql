-- The members the export writes, in force and not yet in force, of the company's pools of the
-- visible types (stockpoolrognt) and accounts (FundIdsSQL; the company's and the layers' pools
-- always), optionally of some pools (ConditionSQL "where l_serial_id in (...)"). FieldsSQL
-- names the columns written, after l_serial_id; a number gives a column of its own.
-- l_current_amount_cal tells whether the operator's asset units (AssetIdInSQL) hold it.
select {FieldsSQL:fields|l_serial_id} from (
select m.l_serial_id, s.vc_report_code, m.vc_inter_code, s.vc_stock_name, s.c_market_no, k.vc_market_name, s.c_stock_type,
       (select min(t.vc_stock_type_name) from tstocktype t
         where t.c_stock_type = s.c_stock_type and (t.c_market_no = s.c_market_no or nvl(t.c_market_no, ' ') = ' '))
         vc_stocktype_name,
       m.vc_memo, m.l_operator_no, m.l_add_date, m.l_add_time, m.en_stock_power, m.l_near_amount, m.l_date,
       case when exists (select 1 from tunitstock tus where tus.vc_inter_code = m.vc_inter_code
                            and tus.l_current_amount <> 0 and ({AssetIdInSQL:filter|1 = 0})) then '有持仓' else '' end
         l_current_amount_cal
  from (select l_serial_id, vc_inter_code, vc_memo, l_operator_no, l_add_date, l_add_time, en_stock_power, l_near_amount,
               l_date from ttradestock
        union all
        select l_serial_id, vc_inter_code, vc_memo, l_operator_no, l_add_date, l_add_time, en_stock_power, l_near_amount,
               l_date from tinvalidtradestock) m
  join ttradetypes a on a.l_serial_id = m.l_serial_id and a.c_trade_type = '5' and a.l_company_no = :l_company_no
  left join tstockinfo s on s.vc_inter_code = m.vc_inter_code
  left join tmarketinfo k on k.c_market_no = s.c_market_no
 where instr(:stockpoolrognt, a.c_stockpool_type) > 0 and (a.l_fund_id in (-1, -999) or ({FundIdsSQL:filter|1 = 0}))
) x {ConditionSQL:where|}
 order by l_serial_id, vc_inter_code
