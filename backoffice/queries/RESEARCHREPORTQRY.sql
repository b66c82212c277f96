-- Research reports and reminders of the current table or of the history.
select l_serial_id, l_serial_no, c_report_type, l_company_no, l_operator_no, l_date, l_modify_operator, l_modify_date,
       vc_report, l_tip_date, l_valid_days
  from {STABLENAME:table} where 1=1 {conditions} {ordList:fields|order by l_date desc, l_serial_id desc}
