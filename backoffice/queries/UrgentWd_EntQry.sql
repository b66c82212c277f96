-- One page of the abnormal entrusts of the urgent withdraw window: today's entrusts of the
-- caller's company (l_company_no must be his) stuck unreported, waiting, reporting or waiting
-- for a cancel, only for holders of menu 1006; "l_operator_no=" comes as a plain condition. The
-- names the window looks up itself come as blanks of their width.
-- The page is numbered over the entrusts' keys alone; only its rows are read whole and named.
select p.rn,
       tent.l_date, tent.l_entrust_serial_no, tent.l_basecombi_id, tent.vc_inter_code, tent.c_entrust_direction,
       tent.l_daily_instruction_no, tent.l_index_daily_modify, tent.l_entrust_time, tent.l_entrust_amount,
       tent.l_deal_amount l_busin_amount, tent.l_cancel_amount, tent.en_entrust_price, tent.l_operator_no,
       tent.vc_revoke_cause, tent.c_entrust_status, tent.c_price_type, tent.vc_report_code, rpad(' ', 64) vc_stock_name,
       rpad(' ', 32) vc_entrust_dir_name, rpad(' ', 32) vc_entrust_status_name, tent.c_market_no, rpad(' ', 32) vc_market_name, tent.l_fund_id,
       tent.l_asset_id,
       nvl((select f.vc_fund_name from tfundinfo f where f.l_fund_id = tent.l_fund_id), '') vc_fund_name,
       nvl((select a.vc_asset_name from tasset a where a.l_asset_id = tent.l_asset_id), '') vc_asset_name,
       nvl((select o.vc_operator_name from toperator o where o.l_operator_no = tent.l_operator_no), '') vc_operator_name
  from (select row_number() over (order by tent.l_entrust_serial_no) rn, tent.l_entrust_serial_no serial_no
          from tentrusts tent
         where tent.l_date = to_number(to_char(sysdate, 'yyyymmdd')) and tent.c_entrust_status in ('1', '2', '3', 'a')
           and (select o.l_company_no from toperator o where o.l_operator_no = tent.l_operator_no) = :l_company_no
           and (select o.l_company_no from toperator o where o.l_operator_no = :caller_operator_no) = :l_company_no
           and exists (select 1 from topmenurights m where m.l_operator_no = :caller_operator_no and m.vc_menu_no = '1006')
           {conditions}) p
  join tentrusts tent on tent.l_entrust_serial_no = p.serial_no
 where p.rn >= {rn:int|1} and p.rn <= {rownum:int|1000}
 order by p.rn
