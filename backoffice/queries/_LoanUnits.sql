-- The watched loan units (closed ones, status 3, left out) of the company's borrowers, with the
-- unit's cash, the market value of its positions at the last price, the trade operator's
-- rights on the unit, whether he is frozen (2) and whether his buying is limited, on the unit
-- or as an operator (1). Only holders of a monitor menu (6050 to 6052) of that company get rows.
-- Only units of accounts that trade a stock exchange: a futures loan account's units belong to
-- the futures close-out management.
select s.l_asset_id, a.l_fund_id, a.vc_asset_name, a.c_status, s.c_loan_status,
       case when s.c_stock_opright = '1' or (select o.c_stock_opright from toperator o
                                              where o.l_operator_no = s.l_trade_operatorno) = '1'
            then '1' else '0' end c_stock_opright,
       s.l_trade_operatorno, s.l_borrower_id, b.vc_borrower_name, b.vc_phone, b.vc_comment, b.c_rate, b.c_deal_flag,
       s.c_group_flag, s.c_warn_type, s.en_warning_value, s.en_stop_value, s.en_cur_loan, s.en_begin_asset,
       nvl((select sum(d.en_current_cash) from tassetday d
             where d.l_asset_id = s.l_asset_id and d.vc_currency_no = 'CNY'), 0) en_current_cash,
       nvl((select sum(p.l_current_amount * nvl(k.en_last_price, 0)) from tunitstock p, tstockinfo k
             where k.vc_inter_code = p.vc_inter_code and p.l_asset_id = s.l_asset_id and p.l_current_amount > 0), 0) en_zhsz,
       nvl((select max(r.vc_rights) from topfundright r
             where r.l_operator_no = s.l_trade_operatorno and r.c_layer = '2' and r.l_fund_id = a.l_fund_id
               and r.l_asset_id = s.l_asset_id), '') vc_rights,
       nvl((select case when o.c_operator_status = '1' then '1' else '2' end from toperator o
             where o.l_operator_no = s.l_trade_operatorno), '2') c_operator_status
  from tloansubaccount s, tloanborrower b, tasset a, tfundinfo f
 where b.l_borrower_id = s.l_borrower_id and a.l_asset_id = s.l_asset_id and s.c_loan_status <> '3'
   and f.l_fund_id = a.l_fund_id and (instr(f.vc_market_list, '1') > 0 or instr(f.vc_market_list, '2') > 0)
   and b.l_company_no = :l_company_no
   and (select o.l_company_no from toperator o where o.l_operator_no = :l_operator_no) = :l_company_no
   and exists (select 1 from topmenurights m where m.l_operator_no = :l_operator_no and m.vc_menu_no in ('6050', '6051', '6052'))
